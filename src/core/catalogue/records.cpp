// Catalogue records: to come.
