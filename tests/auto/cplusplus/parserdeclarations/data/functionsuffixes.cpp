// cxx11
auto f() -> int;
int g() -> int;
// `= 0`, `= delete` or `= default` stands where a body would; override and final follow const.
struct K { virtual void f() const override final; void g() = delete; virtual void h() = 0; K() = default; };
