// The report fonts are loaded once per run; a missing or damaged face stops the report without falling back
// to another font, and the next report tries again. One process, one sequence: the registration is global.
#include "render/report_style.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace kavitar::render;
using namespace kavitar::render::report;

// The steps share one directory and depend on their order: the bold face is first absent, then
// replaced by plain text, then copied intact over that text. Each call to register_font_files sees
// the state the step before it left behind.
TEST(ReportFonts, MissingOrDamagedFaceFailsAndTheNextAttemptRetries) {
    const fs::path installed = fs::path(KAVITAR_TEST_APP_DIR) / "resources" / "fonts";
    // The process id keeps runs side by side apart. Leftovers under the same name must go first,
    // because copy_file without an overwrite option throws when its target exists.
    const fs::path dir = fs::temp_directory_path() / ("kavitar_fonts_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Every face except the bold one is copied intact, so a failure below can only come from the
    // bold face.
    for (const FontFace &face : FONT_FACES)
        if (face.name != FONT_BOLD)
            fs::copy_file(installed / face.file, dir / face.file);

    EXPECT_THROW(register_font_files(dir), fs::filesystem_error) << "bold face missing";

    { std::ofstream(dir / "DejaVuSans-Bold.ttf") << "not a font"; }
    // A plain try block instead of EXPECT_THROW, because the exception's own file() is checked as
    // well as its type.
    try {
        register_font_files(dir);
        FAIL() << "a damaged face is refused";
    } catch (const FontError &e) {
        EXPECT_EQ(e.file(), dir / "DejaVuSans-Bold.ttf");
    }

    // The next attempt reads all four again and succeeds once the face is whole.
    fs::copy_file(installed / "DejaVuSans-Bold.ttf", dir / "DejaVuSans-Bold.ttf",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(register_font_files(dir), QString::fromUtf8(FONT_FAMILY.data(), FONT_FAMILY.size()));
    fs::remove_all(dir);
}

#ifndef _WIN32
// What stands in a face's place is named as what it is, and a face damaged inside a table does not pass
// for a font because Qt takes it.
TEST(ReportFonts, FacesThatAreNotSoundFontFilesAreNamedAsSuch) {
    const fs::path installed = fs::path(KAVITAR_TEST_APP_DIR) / "resources" / "fonts";
    const fs::path dir = fs::temp_directory_path() / ("kavitar_faces_" + std::to_string(::getpid()));
    const fs::path bold = dir / "DejaVuSans-Bold.ttf";
    // make puts something in the bold face's place in a fresh directory. The text in said must
    // then turn up both in the exception and in the entry from font_faults.
    struct Case {
        const char *name;
        std::function<void()> make;
        std::string said; // in the error's text
    };
    // The lambdas hold bold and installed by reference and run only later, in the loop. The link
    // loop is a link whose relative target is its own name, so resolving it never ends.
    const Case cases[] = {
        {"folder", [&] { fs::create_directory(bold); }, "not a regular file"},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(bold.c_str(), 0600), 0); }, "not a regular file"},
        {"link loop", [&] { fs::create_symlink(bold.filename(), bold); },
         "Too many levels of symbolic links"},
        {"missing", [] {}, "font file not found"},
        {"byte changed in the glyphs",
         [&] {
             fs::copy_file(installed / bold.filename(), bold);
             std::fstream f(bold, std::ios::in | std::ios::out | std::ios::binary);
             const auto middle = std::streamoff(fs::file_size(bold) / 2);
             f.seekg(middle);
             // Flipping all eight bits gives a different byte whatever was there, for example 0x00
             // becomes 0xff, while the file keeps its length.
             const char byte = char(f.get() ^ 0xff);
             // Reading moved the position one byte on, so it is set back to overwrite the same
             // byte. A file stream also needs a seek between reading and writing.
             f.seekp(middle);
             f.put(byte);
         },
         "is damaged (the table \"glyf\" does not match its checksum)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty directory, since mkfifo, create_symlink and copy_file all
        // fail on a name already taken.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const FontFace &face : FONT_FACES)
            if (face.name != FONT_BOLD)
                fs::copy_file(installed / face.file, dir / face.file);
        c.make();
        try {
            register_font_files(dir);
            // ADD_FAILURE does not leave the test, so font_faults is still checked for this case.
            ADD_FAILURE() << "no error";
        } catch (const std::exception &e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(bold.string()), std::string::npos) << e.what();
        }
        // font_faults returns its findings instead of throwing. Exactly one entry is expected
        // because the other faces are intact, and the count is asserted because faults[0] is read
        // next.
        const std::vector<std::string> faults = font_faults(dir);
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find(c.said), std::string::npos) << faults[0];
    }
    fs::remove_all(dir);
    EXPECT_TRUE(font_faults(installed).empty());
}
#endif

TEST(ReportFonts, StylesInheritFromTheirParents) {
    const Styles st;
    EXPECT_DOUBLE_EQ(CONTENT_W, mm(180));
    // 180 mm in points is 180 * 72 / 25.4 = 510.236..., which also pins the unit that mm()
    // returns.
    EXPECT_NEAR(CONTENT_W, 510.236220472441, 1e-9);
    for (const ParagraphStyle *s : {&st.cell_b, &st.cell_c, &st.cell_h}) {
        EXPECT_EQ(s->size, 8.5) << s->name;
        EXPECT_EQ(s->leading, 11) << s->name;
        EXPECT_EQ(s->space_after, 0) << s->name;
    }
    EXPECT_EQ(st.cell_h.font, FONT_BOLD);
    EXPECT_EQ(st.cell_h.text_color, C_WHITE);
    EXPECT_EQ(st.cell_h.alignment, Align::centre);
    EXPECT_DOUBLE_EQ(st.small.space_after, mm(1.5));
    EXPECT_EQ(st.small.text_color, C_GRAY);
    EXPECT_TRUE(st.h2.keep_with_next);
    EXPECT_FALSE(st.h1.keep_with_next);
    EXPECT_EQ(st.status.text_color, C_BLACK);
}
