// sizeof binds tighter than +, so this adds two sizeof results.
sizeof x + sizeof sizeof y
