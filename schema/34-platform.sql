-- Texts compare as SQL Server's default collation does, without regard to case, and to
-- accents as the searches expect; hierarchical codes and stored passwords compare byte-wise.
-- New tables get their collations from the DDL translation; here the text columns of a
-- database created before take theirs. Rows that would repeat under a unique key stop the
-- step with a message that names them.
EXEC QX_COLLATETEXTCOLUMNS;
