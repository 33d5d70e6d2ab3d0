// unit cxx11 cxx17
class Manager {
    enum __attribute__((deprecated)) Accessibility { Unknown };
    // An enumerator's attributes stand between its name and its value.
    enum class [[deprecated]] E : int { A [[deprecated]] = 1, B __attribute__((deprecated)), C };
    void get();
};
