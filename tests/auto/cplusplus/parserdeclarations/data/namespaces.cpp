// cxx11
inline namespace A = B;
namespace N EXPORT_MACRO(x) { int i; }
namespace { }
using namespace std;
using typename T::type;
using V = int *;
static_assert(sizeof(int) == 4, "size");
extern "C" { int c; }
// Without braces the linkage covers one declaration, and d is not defined, unlike c.
extern "C" int d;
