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

// The first byte after the command name, or null when the text has no name in parentheses.
const char* after_name(std::string_view text, std::string_view* name) {
  const char* open = static_cast<const char*>(std::memchr(text.data(), '(', text.size()));
  const char* close = static_cast<const char*>(memrchr(text.data(), ')', text.size()));
  if (!open || !close || close < open) return nullptr;
  *name = std::string_view(open + 1, static_cast<size_t>(close - open - 1));
  return close + 1;
}

// Moves p over the spaces before the next field and gives that field's end; false when none is left.
bool next_field(const char*& p, const char* end, const char** word_end) {
  while (p != end && *p == ' ') ++p;
  const char* word = p;
  while (p != end && *p != ' ' && *p != '\n') ++p;
  *word_end = p;
  if (word == p) return false;
  p = word;
  return true;
}

}  // namespace

bool parse_stat(std::string_view text, stat_fields* fields) {
  std::string_view name;
  const char* p = after_name(text, &name);
  if (!p) return false;
  fields->comm.assign(name.data(), name.size());
  const char* const end = text.data() + text.size();
  for (int number = first_field_after_name; number <= starttime_field; ++number) {
    const char* word_end = nullptr;
    if (!next_field(p, end, &word_end) || !store_field(number, p, word_end, fields)) return false;
    p = word_end;
  }
  return true;
}

bool parse_thread_times(std::string_view text, thread_stat_times* times) {
  std::string_view name;
  const char* p = after_name(text, &name);
  if (!p) return false;
  const char* const end = text.data() + text.size();
  for (int number = first_field_after_name; number <= starttime_field; ++number) {
    const char* word_end = nullptr;
    if (!next_field(p, end, &word_end)) return false;
    uint64_t* wanted = number == utime_field ? &times->utime
                       : number == stime_field ? &times->stime
                       : number == starttime_field ? &times->starttime
                       : nullptr;
    if (wanted && !to_unsigned(p, word_end, wanted)) return false;
    p = word_end;
  }
  return true;
}

}  // namespace ce::toolhelp
