#pragma once

// A work page that can hold a loaded machine file, as the "View CNT" page
// does; the machine type asks it whether one is loaded.
namespace velmar {

class MachineFileHolder {
public:
    virtual bool HoldsMachineFile() const = 0;

protected:
    ~MachineFileHolder() = default;
};

}  // namespace velmar
