void f()
{
#if 0
  { (
#endif
  label: x ? a : b;
  /** \brief doc @param p */
  const char *s = "a \
b";
}
