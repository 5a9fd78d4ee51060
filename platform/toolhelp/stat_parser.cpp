/*
 * Parses one stat line in a single pass without copying the numbers. parse_stat isolates the
 * command name, then walks the space-separated words up to the start time, and store_field
 * converts those that are kept. A false result may leave some fields already written, so the
 * caller must not use them.
 */
#include <cstring>

#include "stat_fields.h"

namespace ce::toolhelp {
namespace {

// Field numbers as the kernel documents them: 1 is the pid, 2 the command name, 3 the state.
constexpr int first_field_after_name = 3;
constexpr int ppid_field = 4;
constexpr int utime_field = 14;
constexpr int stime_field = 15;
constexpr int priority_field = 18;
constexpr int num_threads_field = 20;
constexpr int starttime_field = 22;

// Plain pointer loops: this runs once per thread and sample, in every kind of build.
bool to_unsigned(const char* begin, const char* end, uint64_t* value) {
  if (begin == end) return false;
  uint64_t result = 0;
  for (const char* p = begin; p != end; ++p) {
    // A character below '0' wraps to a large unsigned number ('-' gives 4294967293), so one
    // comparison rejects both sides.
    const unsigned digit = static_cast<unsigned char>(*p) - '0';
    // Tests before multiplying that result * 10 + digit still fits: after 1844674407370955161 a 5
    // is accepted and a 6 refused.
    if (digit > 9 || result > (UINT64_MAX - digit) / 10) return false;
    result = result * 10 + digit;
  }
  *value = result;
  return true;
}

bool to_signed(const char* begin, const char* end, int64_t* value) {
  const bool negative = begin != end && *begin == '-';
  uint64_t magnitude = 0;
  // A lone '-' fails as an empty number. INT64_MIN is refused too, since its magnitude exceeds
  // INT64_MAX.
  if (!to_unsigned(begin + (negative ? 1 : 0), end, &magnitude) || magnitude > uint64_t(INT64_MAX)) return false;
  *value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

bool store_field(int number, const char* begin, const char* end, stat_fields* fields) {
  switch (number) {
    case ppid_field:
      return to_unsigned(begin, end, &fields->ppid);
    case utime_field:
      return to_unsigned(begin, end, &fields->utime);
    case stime_field:
      return to_unsigned(begin, end, &fields->stime);
    case priority_field:
      return to_signed(begin, end, &fields->priority);
    case num_threads_field:
      return to_unsigned(begin, end, &fields->num_threads);
    case starttime_field:
      return to_unsigned(begin, end, &fields->starttime);
    default:
      return true;
  }
}

}  // namespace

// From "7 (a) b) S 1 ..." the name is "a) b", and counting resumes at 3 with "S", so "1" becomes
// ppid.
bool parse_stat(std::string_view text, stat_fields* fields) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* open = static_cast<const char*>(std::memchr(begin, '(', text.size()));
  const char* close = static_cast<const char*>(memrchr(begin, ')', text.size()));
  if (!open || !close || close < open) return false;
  fields->comm.assign(open + 1, close);
  const char* p = close + 1;
  for (int number = first_field_after_name; number <= starttime_field; ++number) {
    while (p != end && *p == ' ') ++p;
    const char* word = p;
    while (p != end && *p != ' ' && *p != '\n') ++p;
    // An empty word means the line ended before field 22; the loops above do not step over a
    // newline.
    if (word == p || !store_field(number, word, p, fields)) return false;
  }
  return true;
}

}  // namespace ce::toolhelp
