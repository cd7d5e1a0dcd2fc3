-- Strong password hash of a user (Argon2id, in libsodium's text form). Rows that still
-- hold only the old four-letter SENHA are upgraded at their next accepted login.
ALTER TABLE GUSUARIO ADD COLUMN SENHAHASH VARCHAR(128);
