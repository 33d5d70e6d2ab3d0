#include "v.moc"
