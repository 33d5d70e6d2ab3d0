// cxx11 bodies
static union { int u; };
static struct { int a; } s;
extern "C" { static union { int v; }; }
namespace N { static const union { int w; }; }
static thread_local union { int t; };
static union U { int n; } named;
union { int y; } static;
// Members of an anonymous union join the enclosing scope, so x is assigned without naming an
// object.
void f() { static union { int x; }; x = 1; }
static int;
typedef union { int e; };
static T;
