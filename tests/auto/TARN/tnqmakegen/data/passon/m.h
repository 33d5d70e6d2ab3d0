/* An empty class, without Q_OBJECT, as header input. */
class M {};
