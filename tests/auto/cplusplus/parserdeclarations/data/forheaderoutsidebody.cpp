// bodies
void f() try { for (auto &v : list) ; } catch (...) {}
// The same loop as in f, in a plain body.
void g() { for (auto &v : list) ; }
