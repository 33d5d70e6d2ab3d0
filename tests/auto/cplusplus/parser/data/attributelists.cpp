// unit cxx11 cxx17
template<class T> struct [[nodiscard]] F {
    // The using prefix puts both attributes into the gnu namespace.
    [[using gnu: always_inline, hot]] void h([[maybe_unused]] int x, [[maybe_unused]] T *);
    friend T;
    friend F<int>;
    void after();
};
