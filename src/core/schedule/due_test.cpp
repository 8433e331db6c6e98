// Due test: to come.
