// Mixes number, character and boolean literals with this across two precedence levels.
1 + 'c' * true - this
