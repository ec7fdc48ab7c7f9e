#pragma once

// The aim each benchmark stands against. The ratio report prints it beside
// the case's figure, with whether this run met it; a case with a baseline and
// no aim says so.
#include <map>
#include <string>
#include <vector>

namespace vekbench {

struct Aim {
    enum class Of {
        Ratio,    // the case's time in times its baseline's
        Seconds,  // the case's own time
        Counter,  // one of the case's counters
    };

    // The case within `most` times its baseline.
    static Aim Ratio(double most) { return {Of::Ratio, most, {}}; }
    // The case done within `most` seconds.
    static Aim Seconds(double most) { return {Of::Seconds, most, {}}; }
    // The case's counter `name` at most `most`.
    static Aim Counter(std::string name, double most) {
        return {Of::Counter, most, std::move(name)};
    }

    Of of = Of::Ratio;
    double most = 0;
    std::string counter;
};

// Every case's aims, by the name the ratio report gives the case.
inline std::map<std::string, std::vector<Aim>>& Aims() {
    static std::map<std::string, std::vector<Aim>> aims;
    return aims;
}

// States an aim of the case `name` when constructed, for cases registered
// with BENCHMARK.
struct StatedAim {
    StatedAim(const std::string& name, Aim aim) { Aims()[name].push_back(std::move(aim)); }
};

}  // namespace vekbench
