// Runs the real kelvorn binary in a fresh temporary folder with the dialogue
// answers on standard input, and compares what it wrote with expected text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kelvorn::e2e {

struct RunResult {
  int status = -1;        // exit status; 128 + signal when killed, -1 when timed out
  std::string console;    // standard output
  std::string errors;     // standard error
  std::filesystem::path dir;
};

// The small frame most models of the tests start from: four joints (line
// 4), then two columns and a beam (line 6).
inline constexpr std::string_view kFrameJoints =
    "STAAD SPACE\nUNIT METER KN\nJOINT COORDINATES\n1 0 0 0; 2 0 3 0; 3 4 3 0; 4 4 0 0\n";
inline constexpr std::string_view kFrameMembers = "MEMBER INCIDENCES\n1 1 2; 2 2 3; 3 3 4\n";
// One steel for every member of that frame (six lines).
inline constexpr std::string_view kFrameSteel =
    "DEFINE MATERIAL START\nISOTROPIC STEEL\nE 2.05E8\nEND DEFINE MATERIAL\n"
    "CONSTANTS\nMATERIAL STEEL ALL\n";

// A fresh, empty folder under the system's temporary folder.
std::filesystem::path freshDir(std::string_view tag);

// Runs kelvorn in DIR with ARGS, feeding STDIN_TEXT; killed after TIMEOUT seconds.
RunResult run(const std::filesystem::path& dir, std::string_view stdinText,
              const std::vector<std::string>& args = {}, int timeoutSeconds = 120);

std::string readFile(const std::filesystem::path& p);

// V right-justified in 7 columns, as the log writes line numbers.
std::string i7(int v);

// The line under every warning or error about a line of the STAAD file.
std::string atLine(int line);

// A warning line of the log: " *** Warning:  " and TEXT.
std::string warning(std::string_view text);
void writeFile(const std::filesystem::path& p, std::string_view text);

// Text with every line ended by CR LF, for writing expected file contents.
std::string crlf(std::string_view lfText);

// The console text with the figure of the "Max used space:" line masked
// (every column of its field becomes #).
std::string maskConsole(std::string_view console);

}  // namespace kelvorn::e2e
