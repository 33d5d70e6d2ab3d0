// unit cxx11
decltype(p)::In i;
struct H : decltype(p)::In {
    decltype(p)::In::Inner m;
};
void f() {
    decltype(p)::In j;
    // Starts like the declaration of j but is an assignment.
    decltype(p)::s = decltype(p)::In::k + 1;
}
