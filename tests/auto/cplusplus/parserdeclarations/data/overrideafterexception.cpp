// cxx11
struct S { void g() noexcept override; void h() const noexcept(true) final override; auto k() const -> int override; };
// Outside a class, where override has no member function to apply to.
void f() noexcept override;
