-- A lot's number is looked up when lots are confirmed into an item (the repeated-number
-- check of the same material): without this index each check reads every lot.
CREATE INDEX IXZLOTEPRDCOMPL_RGLOTE ON ZLOTEPRDCOMPL (CODCOLIGADA, RGLOTE);
