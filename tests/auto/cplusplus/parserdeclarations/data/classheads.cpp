class Q_DECL_EXPORT Widget : public Base { };
class W final { };
class A : public B, virtual protected C { };
struct { int x; } s;
class D : B int x; };
