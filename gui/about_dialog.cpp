/*
 * Fills the form loaded as "about" with the identity constants from core/version.h, then sizes the
 * window to the result. Names go into their labels as they are, while sentences pass through one
 * helper that puts the arguments into {0} and {1} of the translated text. Everything happens in
 * the constructor, so an open dialog keeps the language it was built in.
 */
#include "gui/about_dialog.h"

#include "core/version.h"
#include "gui/labels.h"
#include "gui/paths.h"
#include "gui/text.h"
#include "gui/ui_loader.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <string>

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent) {
    using namespace kavitar;
    const gui::Form form = gui::load_ui(QStringLiteral("about"), this);

    auto *buttons = form.get<QDialogButtonBox>(QStringLiteral("buttonBox"));
    // button() gives null when the form's box has no OK button; the icon is then skipped.
    if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
        ok->setIcon(gui::installed_icon(gui::icon_path(QStringLiteral("icon_ok.png"))));

    // A damaged translation must not cost the user the dialog: gui::fill falls back to the source text.
    const auto filled = [](const char *source, const QStringList &args) {
        return gui::fill("AboutDialog", source, args);
    };
    const QString email = gui::qs(core::AUTHOR_EMAIL);
    setWindowTitle(filled(QT_TRANSLATE_NOOP("AboutDialog", "O programu {0}"), {gui::qs(core::APP_NAME)}));
    form.get<QLabel>(QStringLiteral("label_title"))->setText(gui::qs(core::APP_NAME));
    form.get<QLabel>(QStringLiteral("label_subtitle"))->setText(gui::labels::app_description());
    form.get<QLabel>(QStringLiteral("label_version"))
        ->setText(filled(QT_TRANSLATE_NOOP("AboutDialog", "Verzija {0}"), {gui::qs(core::version)}));
    form.get<QLabel>(QStringLiteral("label_author"))
        ->setText(filled(QT_TRANSLATE_NOOP("AboutDialog", "{0} · © {1}"),
                         {gui::qs(core::AUTHOR), gui::qs(core::COPYRIGHT_YEAR)}));
    // The markup goes in as an argument, so translators handle only the words around {0}.
    const QString link = "<a href=\"mailto:" + email + "\">" + email + "</a>";
    form.get<QLabel>(QStringLiteral("label_email"))
        ->setText(filled(QT_TRANSLATE_NOOP("AboutDialog", "E-mail: {0}"), {link}));

    // Has to come last, because the texts set above decide how much room the labels ask for.
    adjustSize();
}
