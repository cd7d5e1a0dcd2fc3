-- Columns that the movement's statements read and the tables lacked: the header's maintenance
-- object, the items' financial optional tables, workshop object and re-invoicing flag, and the
-- items' service value for the electronic service invoice.
ALTER TABLE TMOV ADD COLUMN IDOBJRN VARCHAR(20);
ALTER TABLE TITMMOV ADD COLUMN CODTB1PCN VARCHAR(25);
ALTER TABLE TITMMOV ADD COLUMN CODTB2PCN VARCHAR(25);
ALTER TABLE TITMMOV ADD COLUMN CODTB3PCN VARCHAR(25);
ALTER TABLE TITMMOV ADD COLUMN CODTB4PCN VARCHAR(25);
ALTER TABLE TITMMOV ADD COLUMN CODTB5PCN VARCHAR(25);
ALTER TABLE TITMMOV ADD COLUMN IDOBJOFICINA VARCHAR(20);
ALTER TABLE TITMMOV ADD COLUMN FLAGREFATURAMENTO SMALLINT;
ALTER TABLE TITMMOV ADD COLUMN VALSERVICONFE NUMERIC(15,4);

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('TMOV', 'IDOBJRN', 'Objeto de Manutenção'),
  ('TITMMOV', 'CODTB1PCN', 'Tabela Opcional 1 Financeira'),
  ('TITMMOV', 'CODTB2PCN', 'Tabela Opcional 2 Financeira'),
  ('TITMMOV', 'CODTB3PCN', 'Tabela Opcional 3 Financeira'),
  ('TITMMOV', 'CODTB4PCN', 'Tabela Opcional 4 Financeira'),
  ('TITMMOV', 'CODTB5PCN', 'Tabela Opcional 5 Financeira'),
  ('TITMMOV', 'IDOBJOFICINA', 'Objeto de Oficina'),
  ('TITMMOV', 'FLAGREFATURAMENTO', 'Refaturamento'),
  ('TITMMOV', 'VALSERVICONFE', 'Valor do Serviço NF-e');
