// cxx11
K::K() = default;
K::~K() = delete;
