namespace N {
if (x) {
  s = "a\
b";
  enum E {
