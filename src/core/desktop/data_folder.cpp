// Data folder: to come.
