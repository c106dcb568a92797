// The About dialog's texts, in the source language and through a translator.
#include "gui/about_dialog.h"

#include "core/version.h"
#include "gui/text.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

using kavitar::gui::qs;

namespace {

// Finds the label by its object name. The name must exist in the dialog, since the result is used
// without a null check.
QString label(const AboutDialog &dialog, const char *name) {
    return dialog.findChild<QLabel *>(name)->text();
}

// An English translation of the dialog's own texts and the program description.
class EnglishTranslator : public QTranslator {
public:
    QString translate(const char *context, const char *source, const char *, int) const override {
        // Wrapping the pointers in QByteArray makes the comparisons below go by content, not by
        // address.
        const QByteArray ctx(context), src(source);
        if (ctx == "AboutDialog" && src == "O programu {0}")
            return "About {0}";
        if (ctx == "AboutDialog" && src == "Verzija {0}")
            return "Version {0}";
        // The order of the placeholders is swapped on purpose: the dialog must fill them by
        // number, so the year comes before the author.
        if (ctx == "AboutDialog" && src == "{0} · © {1}")
            return "© {1} {0}";
        if (ctx == "AboutDialog" && src == "E-mail: {0}")
            return "Mail: {0}";
        if (ctx == "Labels" && src.startsWith("Program za proračun"))
            return "Suction head calculator";
        // A null string tells Qt that this translator has no entry, and the source text is used
        // instead.
        return {};
    }
    // A QTranslator that has loaded no file reports itself empty, and installTranslator returns
    // false for such a one.
    bool isEmpty() const override { return false; }
};

} // namespace

class TestAboutDialog : public QObject {
    Q_OBJECT
private slots:
    void texts() {
        using namespace kavitar::core;
        const QString app = qs(APP_NAME);
        const QString email = qs(AUTHOR_EMAIL);
        const QString link = "<a href=\"mailto:" + email + "\">" + email + "</a>";
        struct Case {
            const char *name;
            bool english;
            QString title, subtitle, version, author, mail;
        };
        const Case cases[] = {
            {"source language", false, "O programu " + app,
             "Program za proračun raspoložive neto pozitivne usisne visine (NPSHa) pumpi",
             "Verzija " + qs(version), qs(AUTHOR) + " · © " + qs(COPYRIGHT_YEAR), "E-mail: " + link},
            {"translated", true, "About " + app, "Suction head calculator", "Version " + qs(version),
             "© " + qs(COPYRIGHT_YEAR) + " " + qs(AUTHOR), "Mail: " + link},
        };
        for (const Case &c : cases) {
            EnglishTranslator english;
            if (c.english)
                QCoreApplication::installTranslator(&english);
            AboutDialog dialog;
            // Removed as soon as the dialog is built, so the checks see the texts set during
            // construction and the next case starts without a translator. Where none was
            // installed, the call does nothing.
            QCoreApplication::removeTranslator(&english);
            QVERIFY2(dialog.windowTitle() == c.title, c.name);
            QCOMPARE(label(dialog, "label_title"), app);
            QCOMPARE(label(dialog, "label_subtitle"), c.subtitle);
            QCOMPARE(label(dialog, "label_version"), c.version);
            QCOMPARE(label(dialog, "label_author"), c.author);
            QCOMPARE(label(dialog, "label_email"), c.mail);
        }
    }

    void ok_closes_and_size_follows_the_texts() {
        AboutDialog dialog;
        dialog.show();
        // The shown size must equal the size hint, which comes from the layout and so grows with
        // longer texts.
        QCOMPARE(dialog.size(), dialog.sizeHint());
        auto *ok = dialog.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok);
        ok->click();
        // result() returns a plain int, and QCOMPARE wants both sides of the same type, hence the
        // conversion.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(TestAboutDialog)
#include "test_about_dialog.moc"
