// cxx11 cxx14 cxx17
inline string operator "" s(const char *s, size_t n);
constexpr duration operator "" h(long double hours);
constexpr double operator "" _km(long double d);
// Without the space, the quotes and suffix form a single token.
constexpr double operator""_mi(long double d);
// The digits arrive as template arguments: 101_b calls operator""_b<'1', '0', '1'>().
template<char... Digits> constexpr int operator""_b();
inline namespace literals {
inline constexpr string_view operator "" sv(const wchar_t *s, size_t n) noexcept;
}
