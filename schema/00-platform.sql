-- Objects of the data layer itself. The functions that the system's statements use are
-- registered on each SQLite connection; PostgreSQL gets them here.

-- @postgresql
CREATE EXTENSION IF NOT EXISTS unaccent;

-- lower case without accents, for searches that ignore both
CREATE OR REPLACE FUNCTION QX_UNACCENT(TEXT) RETURNS TEXT
  AS $$ SELECT lower(public.unaccent('public.unaccent'::regdictionary, $1)) $$
  LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;

-- ROUND(x, n) of a double, as the statements round products of measures
CREATE OR REPLACE FUNCTION ROUND(DOUBLE PRECISION, INTEGER) RETURNS DOUBLE PRECISION
  AS $$ SELECT round($1::numeric, $2)::double precision $$
  LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;

-- "+" between two texts concatenates, as SQL Server does
CREATE OPERATOR + (LEFTARG = TEXT, RIGHTARG = TEXT, FUNCTION = textcat);
-- @end
