#pragma once
// The DejaVu Sans faces that lie beside the program (resources/fonts): the diagram and the report set all
// their texts in them, so the window, the PNG picture and the PDF look alike on every machine.
#include <QString>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kavitar::render {

// A font face that cannot be used: nothing is drawn with a stand-in font instead.
class FontError : public std::runtime_error {
public:
    FontError(const std::filesystem::path &file, const std::string &why);
    const std::filesystem::path &file() const noexcept { return file_; }

private:
    std::filesystem::path file_;
};

// Registers the four faces with Qt's font database once per process and returns their family name,
// "DejaVu Sans". A face that is missing, no regular file or not readable throws core::ProgramFileError (a
// std::filesystem::filesystem_error); a face whose tables do not match their checksums, that Qt refuses or
// that is not DejaVu Sans FontError; both name the file; nothing stays registered then, and a later call
// tries again. Needs a QGuiApplication; call it on the GUI thread.
const QString &register_fonts();

// The registration itself, from any folder and every time it is called (register_fonts() calls it once with
// the program's font folder).
QString register_font_files(const std::filesystem::path &folder);

// Every face of the folder read and checked as register_font_files() does, but none left registered:
// the error's text (which names the file) for each that fails, empty when all four are sound.
std::vector<std::string> font_faults(const std::filesystem::path &folder);

} // namespace kavitar::render
