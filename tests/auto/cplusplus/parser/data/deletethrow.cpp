::delete [] p, delete q, throw e, throw
