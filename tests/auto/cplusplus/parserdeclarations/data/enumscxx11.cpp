// cxx11
enum class E : short;
enum struct F { a };
// An unscoped enumeration can be declared without its enumerators only if the underlying type is
// written.
enum H : int;
