// Replays the project reader's fuzz corpus (tests/fuzz/project_corpus): every file must be read, or refused
// with a keyed InputError under a "project_" key; a document that was read must save and read back
// unchanged. No fuzzing happens here; scripts/fuzz_project.sh grows the corpus.
#include "core/errors.h"
#include "core/project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kavitar::core;
namespace fs = std::filesystem;

TEST(ProjectCorpus, EveryFileIsReadOrRefusedWithAKey) {
    const fs::path dir = fs::path(KAVITAR_TEST_SOURCE_DIR) / "tests" / "fuzz" / "project_corpus";
    std::vector<fs::path> files;
    for (const auto &e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename().string().front() != '.')
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    int read = 0, refused = 0;
    for (const auto &file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        try {
            ProjectDocument doc = project_from_bytes(bytes.str());
            const std::string text = project_file_text(doc, "\n");
            EXPECT_EQ(project_file_text(project_from_bytes(text), "\n"), text);
            ++read;
        } catch (const InputError &e) {
            EXPECT_EQ(e.key().rfind("project_", 0), 0u) << e.key();
            ++refused;
        } catch (const std::exception &e) {
            ADD_FAILURE() << "unkeyed error: " << e.what();
        }
    }
    // The corpus exercises both outcomes.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}
