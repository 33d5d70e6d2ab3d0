// unit cxx11 cxx17
namespace a::b::c {
inline constexpr int x = 1;
struct S { static inline int y; };
}
// Members of an inline namespace are also found in the enclosing one.
inline namespace v1 { }
namespace [[deprecated]] old { }
namespace __attribute__((visibility("default"))) d::e __attribute__((deprecated)) { }
