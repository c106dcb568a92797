#include "gui/about_dialog.h"

#include "core/format.h"
#include "core/version.h"
#include "gui/labels.h"
#include "gui/paths.h"
#include "gui/ui_loader.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <string>

namespace {

using kavitar::core::PositionalArgs;

QString text_of(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Looks the source text up in context "AboutDialog" with its placeholders (translations keep them) and
// fills them afterwards.
QString filled(const char *source, const PositionalArgs &args) {
    try {
        return text_of(kavitar::core::format(QCoreApplication::translate("AboutDialog", source).toStdString(),
                                             {}, args));
    } catch (const std::exception &) {
        // A damaged translation must not cost the user the dialog: the source text still says it right.
        return text_of(kavitar::core::format(source, {}, args));
    }
}

} // namespace

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent) {
    using namespace kavitar;
    const gui::Form form = gui::load_ui(QStringLiteral("about"), this);

    auto *buttons = form.get<QDialogButtonBox>(QStringLiteral("buttonBox"));
    if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
        ok->setIcon(gui::installed_icon(gui::icon_path(QStringLiteral("icon_ok.png"))));

    const std::string app_name(core::APP_NAME);
    const std::string email(core::AUTHOR_EMAIL);
    setWindowTitle(filled(QT_TRANSLATE_NOOP("AboutDialog", "O programu {0}"), {app_name}));
    form.get<QLabel>(QStringLiteral("label_title"))->setText(text_of(core::APP_NAME));
    form.get<QLabel>(QStringLiteral("label_subtitle"))->setText(gui::labels::app_description());
    form.get<QLabel>(QStringLiteral("label_version"))
        ->setText(filled(QT_TRANSLATE_NOOP("AboutDialog", "Verzija {0}"), {std::string(core::version)}));
    form.get<QLabel>(QStringLiteral("label_author"))
        ->setText(filled(QT_TRANSLATE_NOOP("AboutDialog", "{0} · © {1}"),
                         {std::string(core::AUTHOR), std::string(core::COPYRIGHT_YEAR)}));
    const std::string link = "<a href=\"mailto:" + email + "\">" + email + "</a>";
    form.get<QLabel>(QStringLiteral("label_email"))
        ->setText(filled(QT_TRANSLATE_NOOP("AboutDialog", "E-mail: {0}"), {link}));

    adjustSize();
}
