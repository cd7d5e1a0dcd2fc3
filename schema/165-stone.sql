-- The lots of a movement's item are read, totalled, confirmed and cancelled by the item
-- (IDMOV, NSEQITMMOV): without this index each of these reads every lot.
CREATE INDEX IXZLOTEPRDCOMPL_ITEM ON ZLOTEPRDCOMPL (CODCOLIGADA, IDMOV, NSEQITMMOV);
