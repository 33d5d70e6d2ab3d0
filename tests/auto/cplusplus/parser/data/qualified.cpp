::N::M<1>::f<2>(x) + a.template g<3>(y)
