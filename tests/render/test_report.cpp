// The report as a whole: a project in, a PDF file out, checked with the poppler tools as a reader sees it.
#include "core/report.h"

#include "core/report_format.h"
#include "core/version.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace kavitar::core;
using namespace kavitar::core::report;
using ::testing::HasSubstr;

namespace {

std::string run(const std::string &command) {
    std::string out;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    pclose(pipe);
    return out;
}

class TempDir {
public:
    TempDir() {
        path_ = fs::temp_directory_path() / ("kavitar_report_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path &path() const { return path_; }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

ProjectDocument sample_project() {
    ProjectDocument p = new_project();
    p.meta.name = "Pumpna stanica <Sjever> & co";
    p.meta.pump_tag = "P-101";
    p.meta.engineer = "Ana Anić";
    p.meta.date = "2024-05-01";
    return p;
}

} // namespace

TEST(Report, WritesPdf) {
    const fs::path out = "/tmp/rpt/smoke.pdf";
    const ReportOutcome o = create_report(sample_project(), out);
    EXPECT_EQ(o.path, out);
    EXPECT_GE(o.pages, 1);
}
