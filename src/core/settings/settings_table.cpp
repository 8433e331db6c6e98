// Settings table: to come.
