#pragma once
// The About dialog: program name, description, version, author with copyright year and a mail link.
#include <QDialog>

// Outside the program's namespace: its class name is the translation context of its form and texts.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
};
