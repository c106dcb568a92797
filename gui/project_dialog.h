#pragma once
// Edits the project data (name, pump tag, client, engineer, date, note): shows one record and reads one back.
// It saves nothing and checks one thing only, when it is given the means: that the project's file stays
// within what the program can open again. The main window decides what a changed record means.
#include <QDialog>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kavitar::core {
struct ProjectMeta;
}

// Outside the program's namespace: its class name is the translation context of its form.
class ProjectDialog : public QDialog {
    Q_OBJECT
public:
    // The note editor breaks a word wider than itself anywhere, in a time that grows with the square of the
    // word's length. A note with a word longer than this is shown unbroken, with a horizontal scroll bar;
    // notes of shorter words wrap at the editor's width.
    static constexpr qsizetype LONGEST_WRAPPED_WORD = 1000;

    explicit ProjectDialog(const kavitar::core::ProjectMeta &meta, QWidget *parent = nullptr);

    // The record of the fields as they are now: texts trimmed at both ends, the date as "YYYY-MM-DD".
    kavitar::core::ProjectMeta meta() const;

    // The size of the project's file text with a given record. With it, OK keeps the dialog open, with the
    // file reader's message in the dialog, while the record would make the file too large to open.
    void set_file_size(std::function<std::size_t(const kavitar::core::ProjectMeta &)> file_size);

    void accept() override;

private:
    std::function<std::size_t(const kavitar::core::ProjectMeta &)> file_size_;
    QLabel *label_too_large_ = nullptr;
    struct TextField {
        std::string_view key;
        std::string kavitar::core::ProjectMeta::*member;
        QLineEdit *edit;
    };
    std::vector<TextField> edits_;
    QDateEdit *date_edit_ = nullptr;
    QPlainTextEdit *edit_note_ = nullptr;
};
