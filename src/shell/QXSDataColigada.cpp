// Rules of the companies (Colig) and branches (Filial) of the global data
// module, and their logos in GIMAGEM.
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBusiness.h"
#include "QXSCrypto.h"
#include "QXSData.h"
#include "PLmPlenorb.h"
#include "core/Exception.h"
#include "db/TDBDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QBuffer>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

using qxdata::Campo;
using qxdata::Editando;

namespace {

const QString kDocumentoInvalido = QStringLiteral("Informe um número de CNPJ, CPF ou CEI válido");
const QString kNIFInvalido = QStringLiteral("Número do contribuinte inválido!.");
const QString kImagemInvalida = QStringLiteral("Não foi possível carregar a imagem.\r%1");

// True for the engine errors that another connection's concurrent work can cause: both inserted
// the same key, the row was locked, or it changed in between. NovoCodigoColigada tries again on
// these alone; other errors go up at once.
bool Retentavel(const EDBEngineError& E)
{
  return E.ErrorCode() == DbiErr::KeyViol || E.ErrorCode() == DbiErr::Locked || E.ErrorCode() == DbiErr::RecChanged;
}

// One above the highest company code, read without taking the counter's lock. An empty GCOLIGADA
// gives a null maximum, which counts as 0, so the first code is 1. The last code handed out is
// 32767; with that one already in the table, the call raises EIntOverflow.
int MaiorColigadaMaisUm(TDatabase* Db)
{
  const int codigo = ExecSQLValorDB(Db, QStringLiteral("SELECT MAX(CODCOLIGADA) FROM GCOLIGADA"), {}, 0).toInt() + 1;
  if (codigo > 32767)
    throw EIntOverflow();
  return codigo;
}

// One attempt at drawing a code, inside a transaction the caller has already started. The counter
// serves as the lock, while the code itself comes from GCOLIGADA. With a highest company of 7 and
// a counter at 12, the first update makes it 13, the code is 8 and the counter is then stored as
// 8.
int TentaCodigoColigada(TDatabase* Db)
{
  const QVariantList chave{0, QStringLiteral("QX"), QStringLiteral("GCOLIGADA")};
  // Values bind in the order the markers appear, whatever their numbers: a statement that puts :0
  // before this clause needs its new value first in the list, then the three key values.
  const QString onde = QStringLiteral(" WHERE CODCOLIGADA = :1 AND CODSISTEMA = :2 AND CODAUTOINC = :3");
  // the update takes the counter's lock first: a second connection waits here
  // until this transaction ends, and then reads the company it wrote
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GAUTOINC SET VALAUTOINC = COALESCE(VALAUTOINC, 0) + 1") + onde, chave);
  const QVariant contador = ExecSQLValorDB(Db, QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC") + onde, chave, {});
  // This read must stay after the counter's update. Done earlier, two connections could both see
  // the same maximum and draw the same code.
  const int codigo = MaiorColigadaMaisUm(Db);
  // A null here means that the update found no counter row, since COALESCE leaves a number in one
  // that exists. The row is then inserted; if another connection inserts it first, the key
  // violation sends NovoCodigoColigada round again when it owns the transaction.
  if (contador.isNull())
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, "
                                    "CODAUTOINC, VALAUTOINC) "
                                    "VALUES (:1, :2, :3, :4)"),
                     {0, QStringLiteral("QX"), QStringLiteral("GCOLIGADA"), codigo});
  else
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE GAUTOINC SET VALAUTOINC = :0") + onde,
                     {codigo, 0, QStringLiteral("QX"), QStringLiteral("GCOLIGADA")});
  return codigo;
}

// The counter's row, made before any save needs its lock (two first saves at once
// would otherwise both insert it).
void GaranteContadorColigada(TDatabase* Db)
{
  const QVariantList chave{0, QStringLiteral("QX"), QStringLiteral("GCOLIGADA")};
  // Inside a transaction nothing is done here; TentaCodigoColigada still inserts the row if it is
  // missing when a code is drawn.
  if (Db->InTransaction() ||
      ExistsSQLDB(
          Db, QStringLiteral("SELECT 1 FROM GAUTOINC WHERE CODCOLIGADA = :1 AND CODSISTEMA = :2 AND CODAUTOINC = :3"),
          chave))
    return;
  try {
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) "
                                    "VALUES (:1, :2, :3, :4)"),
                     chave + QVariantList{MaiorColigadaMaisUm(Db) - 1});
  } catch (const EDBEngineError& e) {
    // another connection made it
    if (e.ErrorCode() != DbiErr::KeyViol)
      throw;
  }
}

// The check values of the company row, from its fields.
void GravaControlesColigada(TDataSet* D)
{
  // The values depend on the fields as they stand now, so this runs after the last change to the
  // row: in BeforePost, and again in AntesGravar when the code drawn differs from the one offered.
  const TControleColigada c = ControleColigada(D);
  Campo(D, "CONTROLE1")->SetAsInteger(c.Controle1);
  Campo(D, "CONTROLE2")->SetAsInteger(c.Controle2);
  Campo(D, "CONTROLE3")->SetAsInteger(c.Controle3);
}

// The postal code's mask (Brazil) and the e-mail's check of an address.
void RegrasEndereco(TDataSet* D)
{
  if (!PlenorbQX()->IsPortugal())
    Campo(D, "CEP")->EditMask = QStringLiteral("00000-000;1;_");
  Campo(D, "EMAIL")->OnValidate = [](TField* F) {
    static const QRegularExpression forma(QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"));
    const QString email = F->AsString().trimmed();
    if (!email.isEmpty() && !forma.match(email).hasMatch())
      throw Exception(QStringLiteral("E-mail inválido. Informe no formato nome@dominio.com.br"));
  };
}

// CGC of the company the branches belong to.
QString CGCColigada(TdmQXSData* Dm)
{
  // FindField is used because it yields null for an absent field where Campo raises. With Coligada
  // closed or the field absent the result is empty, which the branch rules treat as a company
  // without a number to follow.
  TField* f = Dm->Coligada->Active() ? Dm->Coligada->FindField(QStringLiteral("CGC")) : nullptr;
  return f ? f->AsString() : QString();
}

// The supervisor who created a company supervises it too, so that it may be selected.
void ConcedeSupervisaoAoCriador(TDatabase* Db, int Coligada)
{
  // Nothing is granted without a logged-in supervisor, and a permission row that already exists is
  // left as it is.
  if (!QXSApplication()->IsLogged() || !QXSApplication()->IsSupervisor())
    return;
  const QString usuario = QXSApplication()->GetCodUsuario();
  const QString sistema = QXSApplication()->GetCodSistema();
  const QVariantList chave{Coligada, sistema, usuario};
  const QString onde = QStringLiteral(" WHERE CODCOLIGADA = :1 AND CODSISTEMA = :2 AND CODUSUARIO = :3");
  if (ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GPERMIS") + onde, chave))
    return;
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR, CRIARELAT) "
                                  "VALUES (:1, :2, :3, 1, 1)"),
                   chave);
  // CONTROLE is computed from the stored row, so the row is inserted first, read back, and only
  // then given its check value. A change to the inserted columns must come before this read.
  auto per = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GPERMIS") + onde, chave);
  const std::int16_t controle = ControlePermis(per.get());
  per->Close();
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GPERMIS SET CONTROLE = :0") + onde,
                   {controle, Coligada, sistema, usuario});
}

}  // namespace

int ProximoCodigoColigada(TDatabase* Db) { return MaiorColigadaMaisUm(Db); }

// Joins the caller's transaction when there is one, else runs its own and commits it. The
// counter's lock ends with that transaction, so a caller about to write the company should have
// one open around both the draw and the write.
int NovoCodigoColigada(TDatabase* Db)
{
  for (int tentativa = 1;; ++tentativa) {
    const bool propria = !Db->InTransaction();
    if (propria)
      Db->StartTransaction();
    try {
      const int codigo = TentaCodigoColigada(Db);
      if (propria)
        Db->Commit();
      return codigo;
    } catch (const EDBEngineError& e) {
      if (propria) {
        // A rollback that fails is swallowed so that the throw further down still passes on the
        // error that caused it.
        try {
          Db->Rollback();
        } catch (...) {
        }
      }
      // Only an own transaction can be repeated, because it has been rolled back whole; in a
      // caller's transaction the error goes up for the caller to undo. The fiftieth failed attempt
      // is raised.
      if (!propria || !Retentavel(e) || tentativa >= 50)
        throw;
    } catch (...) {
      if (propria) {
        try {
          Db->Rollback();
        } catch (...) {
        }
      }
      throw;
    }
  }
}

// Weights run from 9 down to 2 over the eight digits, and the digit is 11 minus the sum modulo 11,
// with 10 and 11 becoming 0. For 12345678 the sum is 156, the remainder 2 and the digit 9, so
// 123456789 passes ValidaNIF. The characters must already be digits, as ValidaNIF ensures by
// filtering first.
QChar DigitoNIF(const QString& Digitos)
{
  int soma = 0;
  for (int i = 0; i < 8 && i < Digitos.size(); ++i)
    soma += (Digitos[i].unicode() - '0') * (9 - i);
  const int c = 11 - soma % 11;
  return QChar(u'0' + (c > 9 ? 0 : c));
}

bool ValidaNIF(const QString& Texto)
{
  if (!EhPortugal())
    return true;
  // separators, blanks and a country prefix are not part of the number
  QString d;
  for (QChar c : Texto)
    if (c >= u'0' && c <= u'9')
      d += c;
  return d.size() == 9 && d[8] == DigitoNIF(d.left(8));
}

bool ValidaCNPJCPFCEI(const QString& Texto)
{
  return ValidaCNPJ(Texto) || ValidaCPF(Texto) || ValidaDocumento12(Texto);
}

void TdmQXSData::ValidaInscricaoEstadual(const QString& Inscricao, const QString& Estado)
{
  if (Inscricao.trimmed().isEmpty())
    return;
  if (Estado.trimmed().isEmpty())
    throw Exception(
        QStringLiteral("Ao preencher a inscrição estadual, você "
                       "deve preencher o campo Estado."));
  if (!ConsisteInscricaoEstadual(Inscricao, Estado))
    throw Exception(QStringLiteral("Inscrição Estadual inválida para %1!").arg(Estado));
}

void TdmQXSData::InstalaRegrasEmpresas()
{
  // Companies
  // -----------------------------------------------------------------------------------
  Colig->AfterOpen = [](TDataSet* D) {
    Campo(D, "CODCOLIGADA")->DisplayLabel = QStringLiteral("Código");
    Campo(D, "NOMEFANTASIA")->DisplayLabel = QStringLiteral("Nome Fantasia");
    Campo(D, "CGC")->DisplayLabel = QStringLiteral("CNPJ/CPF");
    for (const char* c : {"NOMEFANTASIA", "CGC", "NOME"})
      Campo(D, c)->Required = true;
    Campo(D, "CGC")->OnValidate = [](TField* F) {
      const QString cgc = F->AsString();
      // Text holding no digits, such as the bare separators of a mask, counts as empty and is not
      // checked here.
      if (cgc.trimmed().isEmpty() || SomenteDigitos(cgc).isEmpty())
        return;
      if (PlenorbQX()->IsPortugal()) {
        if (!ValidaNIF(cgc))
          throw Exception(kNIFInvalido);
      } else if (!ValidaCNPJCPFCEI(cgc))
        throw Exception(kDocumentoInvalido);
    };
    RegrasEndereco(D);
  };
  Colig->OnNewRecord = [](TDataSet* D) {
    auto* t = static_cast<TQXSTable*>(D);
    // The counter's row is made now, ahead of the save, so that the later draw has a row to lock.
    GaranteContadorColigada(t->Database());
    TField* codigo = Campo(D, "CODCOLIGADA");
    // The field is unlocked just long enough to take the offered code, then closed to typing
    // again.
    codigo->ReadOnly = false;
    codigo->SetAsInteger(ProximoCodigoColigada(t->Database()));
    codigo->ReadOnly = true;
    Campo(D, "PRODUTORRURAL")->SetAsString(QStringLiteral("F"));
    Campo(D, "ATIVO")->SetAsString(QStringLiteral("T"));
    Campo(D, "IMPORTADA")->SetAsString(QStringLiteral("F"));
  };
  Colig->BeforeEdit = [this](TDataSet* D) {
    if (FSuspendeAntesEditarColig)
      return;
    Campo(D, "CODCOLIGADA")->ReadOnly = true;
    // The company's number can be changed on an existing row by a supervisor only.
    Campo(D, "CGC")->ReadOnly = !QXSApplication()->IsSupervisor();
  };
  Colig->BeforePost = [this](TDataSet* D) {
    // Raising in BeforePost stops the save. The check values come last, once the other rules have
    // accepted the row.
    if (Campo(D, "ATIVO")->AsString() == QLatin1String("F") &&
        Campo(D, "CODCOLIGADA")->AsInteger() == CurrentCodColigada())
      throw Exception(QStringLiteral("Impossível desativar a coligada em uso!"));
    ValidaInscricaoEstadual(Campo(D, "INSCRICAOESTADUAL")->AsString(), Campo(D, "ESTADO")->AsString());
    GravaControlesColigada(D);
  };
  const auto tiraMascara = [](TDataSet* D) {
    if (TField* f = D->FindField(QStringLiteral("CGC")))
      f->EditMask.clear();
  };
  // Remembers across the post whether the row is new, because by AfterPost the data set has left
  // the insert state. The two handlers share ownership, so the flag lives as long as either does.
  // A value left by a failed post does no harm: the next BeforePost that passes the rules sets it
  // again.
  auto inserindo = std::make_shared<bool>(false);
  // Wraps the handler installed above instead of replacing it; its rules run first, and one that
  // raises stops the post before the flag is touched.
  Colig->BeforePost = [inserindo, antes = Colig->BeforePost](TDataSet* D) {
    antes(D);
    *inserindo = D->State() == dsInsert;
  };
  Colig->AfterPost = [tiraMascara, inserindo](TDataSet* D) {
    tiraMascara(D);
    if (*inserindo)
      ConcedeSupervisaoAoCriador(static_cast<TQXSTable*>(D)->Database(), Campo(D, "CODCOLIGADA")->AsInteger());
    *inserindo = false;
  };
  Colig->AfterCancel = tiraMascara;
  // the code is drawn by the write of a new company: one given up or refused takes none,
  // and one offered to two users at once is written once
  Colig->AntesGravar = [](TDataSet* D) {
    if (D->State() != dsInsert)
      return;
    TField* codigo = Campo(D, "CODCOLIGADA");
    // The post's transaction is already open here, so the draw joins it and does not retry. If 8
    // was offered but another user has saved 8 meanwhile, this returns 9; the row takes it and its
    // check values, computed for 8 in BeforePost, are computed again.
    const int novo = NovoCodigoColigada(static_cast<TQXSTable*>(D)->Database());
    if (codigo->AsInteger() == novo)
      return;
    codigo->ReadOnly = false;
    codigo->SetAsInteger(novo);
    codigo->ReadOnly = true;
    GravaControlesColigada(D);
  };

  // Branches
  // -----------------------------------------------------------------------------------
  Filial->AfterOpen = [this](TDataSet* D) {
    // the branch's number follows the company's: without a valid one there is
    // nothing to follow
    const bool valido = ValidaCNPJCPFCEI(CGCColigada(this));
    for (const char* c : {"CODCOLIGADA", "CODFILIAL", "NOME", "ESTADO"})
      Campo(D, c)->Required = true;
    TField* cgc = Campo(D, "CGC");
    cgc->DisplayLabel = QStringLiteral("CNPJ");
    // in Brazil the number is typed even when the company has none to follow
    cgc->ReadOnly = !valido && !PlenorbQX()->IsBrasil();
    // Required only when the company has a valid number. This is settled when the branches open,
    // whereas the validation below reads the company's number afresh each time.
    cgc->Required = valido;
    RegrasEndereco(D);
    cgc->OnValidate = [this](TField* F) {
      const QString valor = F->AsString();
      if (PlenorbQX()->IsPortugal()) {
        if (!ValidaNIF(valor.trimmed()))
          throw Exception(kNIFInvalido);
        return;
      }
      if (!PlenorbQX()->IsBrasil())
        return;
      const QString coligada = SomenteDigitos(CGCColigada(this));
      // With no valid company number to compare against, a branch may leave its own without
      // digits, but one that is typed must still be valid.
      if (!ValidaCNPJCPFCEI(coligada)) {
        if (!SomenteDigitos(valor).isEmpty() && !ValidaCNPJCPFCEI(valor))
          throw Exception(kDocumentoInvalido);
        return;
      }
      const QString digitos = SomenteDigitos(valor);
      const QString abandona = QStringLiteral("\rDigite o valor correto ou pressione <ESC> para abandonar.");
      if (ValidaCNPJ(valor)) {
        // Only the first eight digits must agree: a company number beginning 11222333 admits any
        // valid CNPJ beginning 11222333, whatever its last six digits. A CPF or CEI has to match
        // the company's digits in full.
        if (digitos.left(8) != coligada.left(8))
          throw Exception(QStringLiteral("Início do CNPJ difere do CNPJ da Coligada.") + abandona);
      } else if (ValidaCPF(valor)) {
        if (digitos != coligada)
          throw Exception(QStringLiteral("CPF difere do CPF da Coligada.") + abandona);
      } else {
        if (!ValidaDocumento12(valor))
          throw Exception(kDocumentoInvalido);
        if (digitos != coligada)
          throw Exception(QStringLiteral("CEI difere do CEI da Coligada.") + abandona);
      }
    };
  };
  Filial->OnNewRecord = [](TDataSet* D) {
    // a branch of the company being worked in, also while the companies are not open
    if (Campo(D, "CODCOLIGADA")->IsNull())
      Campo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
    Campo(D, "PRODUTORRURAL")->SetAsString(QStringLiteral("F"));
  };
  Filial->BeforePost = [this](TDataSet* D) {
    if (Campo(D, "CODFILIAL")->IsNull() || Campo(D, "CODFILIAL")->AsInteger() < 1)
      throw Exception(QStringLiteral("O código da filial deve possuir valor maior que 0 !"));
    ValidaInscricaoEstadual(Campo(D, "INSCRICAOESTADUAL")->AsString(), Campo(D, "ESTADO")->AsString());
    // the city is the name of the municipality chosen in the state
    TDatabase* db = static_cast<TQXSTabelaTx*>(D)->Database();
    // A chosen municipality overwrites any typed city, and one not found under that state leaves
    // the city empty. Without a municipality code the city stays as typed.
    if (!Campo(D, "CODMUNICIPIO")->AsString().trimmed().isEmpty()) {
      const QString nome =
          ExecSQLValorDB(db,
                         QStringLiteral("SELECT NOMEMUNICIPIO FROM GMUNICIPIO (NOLOCK) WHERE CODMUNICIPIO = :1 AND "
                                        "CODETDMUNICIPIO=:2"),
                         {Campo(D, "CODMUNICIPIO")->AsString(), Campo(D, "ESTADO")->AsString()}, QString())
              .toString();
      Campo(D, "CIDADE")->SetAsString(nome);
    }
  };
  // in Portugal the branch's extension row goes with it, in the same
  // transaction
  Filial->AntesExcluir = [](TDataSet* D) {
    if (!PlenorbQX()->IsPortugal())
      return;
    ExecSQLCommandDB(static_cast<TQXSTabelaTx*>(D)->Database(),
                     QStringLiteral("DELETE FROM GFILIALPT WHERE CODCOLIGADA = :1 AND CODFILIAL = :2"),
                     {Campo(D, "CODCOLIGADA")->Value(), Campo(D, "CODFILIAL")->Value()});
  };
}

// ---------------------------------------------------------------------------------------
// Logos

void TdmQXSData::AlteraLogo(TDataSet* Logo, TDataSet* Dono, const QImage& Imagem)
{
  // Refused before anything is opened or written, so the present logo stays.
  if (Imagem.isNull())
    throw Exception(QStringLiteral("Imagem vazia."));
  QByteArray jpeg;
  {
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no transparency, so the picture is first brought to a format without an alpha
    // channel.
    if (!Imagem.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG"))
      throw Exception(QStringLiteral("Formato JPEG indisponível."));
  }
  if (!Logo->Active())
    Logo->Open();
  // An owner whose IDIMAGEM is filled but whose logo row is absent also gets a new row and a new
  // ID. Otherwise the existing row is edited and the owner is not touched.
  const bool novo = Campo(Dono, "IDIMAGEM")->IsNull() || Logo->IsEmpty();
  int id = 0;
  if (novo) {
    id = QXSAutoInc()->NextValueFor(0, QStringLiteral("QX"), QStringLiteral("GIMAGEM"));
    Logo->Insert();
    Campo(Logo, "ID")->SetAsInteger(id);
    Campo(Logo, "CODSISTEMA")->SetAsString(QStringLiteral("G"));
  } else
    Logo->Edit();
  Campo(Logo, "IMAGEM")->SetValue(QVariant(jpeg));
  // The logo row is stored before the owner refers to it, so the owner is not given the ID of a
  // row that failed to save.
  Logo->Post();
  if (!novo)
    return;
  // the owner's read-only fields stay as they are while it takes the new ID
  const bool suspende = Dono == Colig;
  if (suspende)
    FSuspendeAntesEditarColig = true;
  try {
    Dono->Edit();
    Campo(Dono, "IDIMAGEM")->SetAsInteger(id);
    // This is an ordinary post of the owner, so its BeforePost rules apply: a company refused by
    // them raises here, and one accepted has its check values computed again.
    Dono->Post();
  } catch (...) {
    // The flag must be cleared on failure too; left set, later edits of a company would skip the
    // read-only rules of BeforeEdit.
    FSuspendeAntesEditarColig = false;
    throw;
  }
  FSuspendeAntesEditarColig = false;
}

void TdmQXSData::AlteraLogoArquivo(TDataSet* Logo, TDataSet* Dono, const QString& Arquivo)
{
  try {
    QImageReader leitor(Arquivo);
    const QImage imagem = leitor.read();
    if (imagem.isNull())
      throw Exception(leitor.errorString());
    // Inside the try on purpose: an Exception raised while storing the logo is reported with the
    // same message as an unreadable file, its own text placed after the line break.
    AlteraLogo(Logo, Dono, imagem);
  } catch (const Exception& e) {
    throw Exception(kImagemInvalida.arg(e.Message()));
  }
}

void TdmQXSData::ExcluiLogo(TDataSet* Logo, TDataSet* Dono)
{
  if (!Logo->Active())
    Logo->Open();
  if (Logo->IsEmpty() || Campo(Dono, "IDIMAGEM")->IsNull())
    return;
  // Pending changes are posted first, so that the update below comes after them and has the last
  // word on the picture.
  if (Editando(Logo))
    Logo->Post();
  // The update goes straight to the table, so Logo must be a TDBDataSet. The system code "G" is
  // the one AlteraLogo writes in new rows; the two must stay the same for the row to be found.
  ExecSQLCommandDB(static_cast<TDBDataSet*>(Logo)->Database(),
                   QStringLiteral("UPDATE GIMAGEM SET IMAGEM = NULL WHERE CODSISTEMA = :1 AND ID = :2"),
                   {QStringLiteral("G"), Campo(Dono, "IDIMAGEM")->Value()});
  // The open data set knows nothing of the direct update; reopening makes it read the cleared
  // picture.
  Logo->Close();
  Logo->Open();
}

QImage TdmQXSData::LeLogo(TDataSet* Logo)
{
  // Unlike the methods that change the logo, this one does not open the data set: a closed one
  // gives a null image, as do an empty picture and bytes that Qt cannot decode.
  if (!Logo->Active() || Logo->IsEmpty())
    return {};
  TField* f = Campo(Logo, "IMAGEM");
  if (f->IsNull())
    return {};
  return QImage::fromData(f->Value().toByteArray());
}
