// Enumerations read with C++11 off, as no leading comment enables it; a is 0, b is 2.
enum E { a, b = 2, };
enum { 1 };
enum class F : int { g };
enum G g;
