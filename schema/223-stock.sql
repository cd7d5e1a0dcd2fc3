-- A product's movement items by movement: the recalculation reads them by product and
-- reaches them from the product's movements without walking every item of each one.
CREATE INDEX IXTITMMOV_PRODUTOMOV ON TITMMOV (CODCOLIGADA, IDPRD, IDMOV);
