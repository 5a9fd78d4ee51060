/*
 * Brings wide debug strings, assertion reports and printf-style traces together in one function,
 * which either stores the text for a test or prints it. A debug_capture object turns storing on
 * for its lifetime and reads the text back. The flag and the text are shared by the whole process
 * under one mutex, so a second capture empties the first one's text, and destroying either ends
 * capturing.
 */
#include <ce_internal/utf.h>
#include <ce_testing/kernel.h>
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

std::mutex output_lock;
bool capturing = false;
std::string captured;

// Debug output reaches standard error in debug builds, nowhere in release builds, and a test's capture in both.
void emit(const std::string& text) {
  std::lock_guard<std::mutex> guard(output_lock);
  if (capturing) {
    captured += text;
    return;
  }
#ifdef _DEBUG
  fputs(text.c_str(), stderr);
#endif
}

}  // namespace

void WINAPI OutputDebugStringW(LPCWSTR lpOutputString) {
  if (lpOutputString) emit(ce::internal::utf16_to_utf8(lpOutputString));
}

void ce_debug_report_assert(const char* file, int line, const char* expression) {
  // Gives, for example, "a.cpp(12) : Assertion failed: x > 0".
  std::string report = std::string(file ? file : "?") + "(" + std::to_string(line) + ") : Assertion failed";
  if (expression && *expression) report += std::string(": ") + expression;
  emit(report + "\n");
}

void ce_debug_trace(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Measuring uses up an argument list, so it works on a copy and args stays fresh for the
  // formatting.
  va_list copy;
  va_copy(copy, args);
  const int length = vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  // The extra 1 is for the terminating zero: "x=%d" with 42 has length 4 and needs 5.
  if (length > 0) vsnprintf(&text[0], text.size() + 1, format, args);
  va_end(args);
  emit(text);
}

namespace ce_testing {

debug_capture::debug_capture() {
  std::lock_guard<std::mutex> guard(output_lock);
  capturing = true;
  captured.clear();
}

debug_capture::~debug_capture() {
  std::lock_guard<std::mutex> guard(output_lock);
  capturing = false;
  captured.clear();
}

std::string debug_capture::text() const {
  std::lock_guard<std::mutex> guard(output_lock);
  std::string all = captured;
  // Ends an unfinished last line in the returned copy, so that lines() finds it too: "a\nb" gives
  // "a" and "b".
  if (!all.empty() && all.back() != '\n') all.push_back('\n');
  return all;
}

std::vector<std::string> debug_capture::lines() const {
  std::vector<std::string> out;
  // text() takes the mutex itself, so it must not be held here.
  const std::string all = text();
  size_t start = 0;
  for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) out.push_back(all.substr(start, end - start));
  return out;
}

bool debug_capture::contains(const std::string& fragment) const { return text().find(fragment) != std::string::npos; }

void debug_capture::clear() {
  std::lock_guard<std::mutex> guard(output_lock);
  captured.clear();
}

}  // namespace ce_testing
