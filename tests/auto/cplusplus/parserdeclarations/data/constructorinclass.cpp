// X(int) reads as a constructor because its name matches the class; Y does not match.
class X { X(int); Y(int); Y(a); };
