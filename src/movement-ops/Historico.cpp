/*
 * Keeps one free text per key in a history table. A constructor fills the key columns and at once
 * reads the stored text; Grava later updates, inserts or deletes the row. Chaves alone feeds both
 * the WHERE clause and the parameter list, so a key's position ties its column to its value. The
 * choice between the long and the short column is asked of the database each time it is needed,
 * from the contract parameters or from the movement's type. The item classes inherit that choice
 * and add their sequence to the key.
 */
#include "Historico.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <memory>
#include <utility>

THistorico::~THistorico() = default;

void THistorico::Inicializa(const QString& Dona, const QString& Tabela, std::vector<TCampo> ChavesRow)
{
  TabelaDona = Dona;
  TabelaHistorico = Tabela;
  Chaves = std::move(ChavesRow);
  // Le reaches the virtual UsaHistoricoLongo through ColunaHistorico, so a derived constructor
  // must have set FCodColigada (and FIdMov) before it calls Inicializa, and Chaves must already be
  // filled.
  Texto = Le();
}

QString THistorico::ColunaHistorico() const
{
  return UsaHistoricoLongo() ? QStringLiteral("HISTORICOLONGO") : QStringLiteral("HISTORICOCURTO");
}

QString THistorico::GetTexto() const { return UsaHistoricoLongo() ? Texto : Texto.left(255); }

QString THistorico::Condicao(int Primeiro) const
{
  QStringList partes;
  // For a contract, Condicao(2) gives " WHERE CODCOLIGADA = :2 AND IDCNT = :3", which leaves :1
  // free for the text of the UPDATE.
  for (size_t n = 0; n < Chaves.size(); ++n)
    partes << Chaves[n].Nome + QStringLiteral(" = :") + QString::number(int(n) + Primeiro);
  return QStringLiteral(" WHERE ") + partes.join(QStringLiteral(" AND "));
}

QVariantList THistorico::ValoresChave() const
{
  QVariantList r;
  for (const TCampo& c : Chaves)
    r << c.Valor;
  return r;
}

QString THistorico::Le() const
{
  // no cache: a read after a write sees the new text
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral("SELECT %1 FROM %2").arg(ColunaHistorico(), TabelaHistorico) + Condicao(),
                   ValoresChave());
  return q->Eof() ? QString() : q->Fields(0)->AsString();
}

bool THistorico::Grava()
{
  const QString texto = GetTexto();
  // Trimming serves only this test; the text is stored with its blanks. A blank text without a row
  // matches none of the branches and writes nothing.
  const bool vazio = texto.trimmed().isEmpty();
  const QVariantList chaves = ValoresChave();
  const bool existe = ExistsSQL(QStringLiteral("SELECT 1 FROM %1").arg(TabelaHistorico) + Condicao(), chaves);
  if (existe && !vazio) {
    // parameters go in the order they stand in the statement: the text, then the keys
    ExecSQLCommand(QStringLiteral("UPDATE %1 SET %2 = :1").arg(TabelaHistorico, ColunaHistorico()) + Condicao(2),
                   QVariantList{texto} + chaves);
  } else if (existe) {
    ExecSQLCommand(QStringLiteral("DELETE FROM %1").arg(TabelaHistorico) + Condicao(), chaves);
  } else if (!vazio) {
    // Keys come first and the text last: a contract item binds :1 to :3 to its keys and :4 to the
    // text.
    QStringList nomes, marcas;
    for (size_t n = 0; n < Chaves.size(); ++n) {
      nomes << Chaves[n].Nome;
      marcas << u':' + QString::number(n + 1);
    }
    nomes << ColunaHistorico();
    marcas << u':' + QString::number(Chaves.size() + 1);
    ExecSQLCommand(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(TabelaHistorico, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                   chaves + QVariantList{texto});
  }
  return true;
}

bool THistorico::CopiaDe(const THistorico& Outro, bool Acrescenta)
{
  // The texts are joined uncut and Grava cuts only what it writes: 200 + 100 characters leave 300
  // in Texto but 255 in the short column.
  Texto = Acrescenta ? Texto + Outro.Texto : Outro.Texto;
  return Grava();
}

THistoricoContrato::THistoricoContrato(int CodColigada, int IdCnt) : FCodColigada(CodColigada)
{
  Inicializa(QStringLiteral("TCNT"), QStringLiteral("TCNTHISTORICO"),
             {TCampo(QStringLiteral("CODCOLIGADA"), CodColigada), TCampo(QStringLiteral("IDCNT"), IdCnt)});
}

bool THistoricoContrato::UsaHistoricoLongo() const
{
  // Only "1" chooses the long column; another value means the short one.
  return ExecSQLValor(QStringLiteral("SELECT TIPOHISTORICO FROM TCNTPAR WHERE CODCOLIGADA = :1"), {FCodColigada}, 0)
             .toString()
             .trimmed() == QLatin1String("1");
}

THistoricoItemContrato::THistoricoItemContrato(int CodColigada, int NSeqItmCnt, int IdCnt)
{
  // The base's default constructor leaves FCodColigada at 0, so it is set here before Inicializa
  // reads the text.
  FCodColigada = CodColigada;
  Inicializa(QStringLiteral("TITMCNT"), QStringLiteral("TITMCNTHISTORICO"),
             {TCampo(QStringLiteral("CODCOLIGADA"), CodColigada), TCampo(QStringLiteral("IDCNT"), IdCnt),
              TCampo(QStringLiteral("NSEQITMCNT"), NSeqItmCnt)});
}

THistoricoMovimento::THistoricoMovimento(int CodColigada, int IdMov) : FCodColigada(CodColigada), FIdMov(IdMov)
{
  Inicializa(QStringLiteral("TMOV"), QStringLiteral("TMOVHISTORICO"),
             {TCampo(QStringLiteral("CODCOLIGADA"), CodColigada), TCampo(QStringLiteral("IDMOV"), IdMov)});
}

bool THistoricoMovimento::UsaHistoricoLongo() const
{
  // the type of the movement's own company
  return ExecSQLValor(QStringLiteral("SELECT T.TIPOHISTORICO FROM TTMV T (NOLOCK), TMOV M (NOLOCK) WHERE T.CODCOLIGADA "
                                     "= M.CODCOLIGADA AND T.CODTMV = M.CODTMV AND M.CODCOLIGADA = :1 AND M.IDMOV = :2"),
                      {FCodColigada, FIdMov}, 0)
             .toString()
             .trimmed() == QLatin1String("1");
}

THistoricoItemMovimento::THistoricoItemMovimento(int CodColigada, int NSeqItmMov, int IdMov)
{
  // Both fields are parameters of the inherited UsaHistoricoLongo query, which Inicializa already
  // triggers.
  FCodColigada = CodColigada;
  FIdMov = IdMov;
  Inicializa(QStringLiteral("TITMMOV"), QStringLiteral("TITMMOVHISTORICO"),
             {TCampo(QStringLiteral("CODCOLIGADA"), CodColigada), TCampo(QStringLiteral("IDMOV"), IdMov),
              TCampo(QStringLiteral("NSEQITMMOV"), NSeqItmMov)});
}
