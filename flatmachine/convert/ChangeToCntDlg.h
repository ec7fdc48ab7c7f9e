#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

class QLineEdit;
class QRadioButton;

namespace velmar {

class ConversionSources;

// "Change To CNT File": the other maker's files to convert, named one by one
// ("..." beside File) or as a folder ("..." beside Dir), and the number of
// knitting systems to convert for.
class CChangeToCntDlg final : public QDialog {
    Q_OBJECT

public:
    explicit CChangeToCntDlg(QWidget* parent);
    ~CChangeToCntDlg() override;

    QString FileList() const;
    QString Folder() const;
    QLineEdit& FileListEdit() const { return *m_fileList; }
    QLineEdit& FolderEdit() const { return *m_folder; }
    // The chosen radio: 0 for "System 1" to 2 for "System 3".
    int System() const;
    void SetSystem(int system);

    // The file dialog of the "..." beside File: the chosen files, each in
    // quotes; their folder is where the next choice starts.
    void ChooseFiles();
    // The folder browser of the "..." beside Dir.
    void ChooseFolder();

    // The source at `index` of the accepted dialog; nothing past the last.
    std::optional<QString> GetNextFile(int index);

    // Accepts a folder of more than 3 characters or a file list of more than
    // 6, quoting a path typed without quotes; otherwise says so and stays.
    void accept() override;

private:
    void ForgetSources();

    QLineEdit* m_fileList;
    QLineEdit* m_folder;
    std::array<QRadioButton*, 3> m_systems{};
    std::unique_ptr<ConversionSources> m_sources;
};

}  // namespace velmar
