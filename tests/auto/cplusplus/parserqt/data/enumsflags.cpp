// Lists plain, qualified and templated names in Q_ENUMS and Q_FLAGS.
struct Widget
{
    Q_GADGET
    Q_ENUMS(Mode Orientation)
    Q_FLAGS(Options Qt::Alignment Holder<int>::Flags)
    Q_ENUMS()
    enum Mode { A, B };
};
