/*
 * Gives tests a formula engine over stored movements, with formula functions that let a formula
 * text report what the engine's context holds. SetUp stores the parameters, registers the
 * functions, makes the missing tables and only then creates the engine. A test writes rows with
 * Movimento, opens them with Itens or Cabecalho, and passes the dataset to Avalia. The formula
 * then calls back into the registered functions, which read the running context through
 * FormulaMovimento() and DadosInstancia().
 */
#pragma once
#include "../inventory-base/ModuleSession.h"
#include "../inventory-base/ReferenciaFixture.h"
#include "MDFORMUL.h"
#include "QXFormula.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <initializer_list>
#include <memory>
#include <utility>

// A session on company 1 with the movement formula engine and test functions that read
// the context: ITEMTESTE and MOVTESTE read a column of the item and of the header, and
// LER(request bit, role, column) positions one request and reads a column of a role
// (0 when the role is closed or empty). The tables of later subsystems the context reads
// are made here with the columns the tests use.
class MovimentoFixture : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    // The two companies differ only in ARREDOUTRUNCA, so a result that depends on it shows whose
    // parameters were used.
    Exec(QStringLiteral("DELETE FROM zPAR"));
    Exec(QStringLiteral("INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES, ARREDOUTRUNCA) VALUES (1, 2, 'A')"));
    Exec(QStringLiteral("INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES, ARREDOUTRUNCA) VALUES (2, 2, 'T')"));
    // Parameters read before these inserts would otherwise stay in the caches.
    LimpaCachesModulo();
    RegistraFuncoesBase();
    RegistraLeitores();
    Extra();
    const std::pair<const char*, const char*> tabelas[] = {
        {"TPRDLOC",
         "CREATE TABLE TPRDLOC (CODCOLIGADA SMALLINT NOT NULL, CODFILIAL SMALLINT NOT NULL, CODLOC VARCHAR(15) NOT "
         "NULL, IDPRD INTEGER NOT NULL, SALDOFISICO2 NUMERIC(15,4), PRIMARY KEY (CODCOLIGADA, CODFILIAL, CODLOC, "
         "IDPRD))"},
        {"TPRDCUSTOFILIAL",
         "CREATE TABLE TPRDCUSTOFILIAL (CODCOLIGADA SMALLINT NOT NULL, CODFILIAL SMALLINT NOT NULL, IDPRD INTEGER NOT "
         "NULL, CUSTOMEDIO NUMERIC(15,4), PRIMARY KEY (CODCOLIGADA, CODFILIAL, IDPRD))"},
        {"FLAN",
         "CREATE TABLE FLAN (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, IDMOV INTEGER, VALORORIGINAL "
         "NUMERIC(15,4), PRIMARY KEY (CODCOLIGADA, IDLAN))"},
        {"TCNT",
         "CREATE TABLE TCNT (CODCOLIGADA SMALLINT NOT NULL, IDCNT INTEGER NOT NULL, VALORCONTRATO NUMERIC(15,4), "
         "PRIMARY KEY (CODCOLIGADA, IDCNT))"},
        {"TITMCNT",
         "CREATE TABLE TITMCNT (CODCOLIGADA SMALLINT NOT NULL, IDCNT INTEGER NOT NULL, NSEQITMCNT INTEGER NOT NULL, "
         "QUANTIDADE NUMERIC(15,4), PRIMARY KEY (CODCOLIGADA, IDCNT, NSEQITMCNT))"},
    };
    // Extra has already run, so a derived fixture that made one of these tables with other columns
    // keeps its own version.
    for (const auto& [nome, ddl] : tabelas)
      if (!ExisteTabela(Db, QString::fromLatin1(nome)))
        Exec(QString::fromLatin1(ddl));
    Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
  }
  void TearDown() override
  {
    // The engine works on the session's database, so it goes before the session closes.
    Motor.reset();
    ModuleSession::TearDown();
  }
  // More functions or tables before the engine is made.
  virtual void Extra() {}

  void RegistraLeitores()
  {
    // Builds a reader for one fixed request and role. Both are captured by value because the
    // registered function is called long after this method has returned.
    auto leitor = [](quint32 Pedido, TPapelFormula Papel) {
      return [Pedido, Papel](TValorFormula& R, const TValorFormula* A, int) { R = Le(Pedido, Papel, A[0]); };
    };
    FuncoesFormula().Add(QStringLiteral("ITEMTESTE"), QStringLiteral("Coluna do item"), tpValor, {tpString},
                         leitor(ppTITMMOV, pfTITMMOV), kfFuncao);
    FuncoesFormula().Add(QStringLiteral("MOVTESTE"), QStringLiteral("Coluna do movimento"), tpValor, {tpString},
                         leitor(ppTMOV, pfTMOV), kfFuncao);
    // The first argument is a bit position and not a mask: 3 asks for 1 << 3 = 8. The second is
    // the number of the role in TPapelFormula.
    FuncoesFormula().Add(
        QStringLiteral("LER"), QStringLiteral("Coluna de um papel"), tpValor, {tpValor, tpValor, tpString},
        [](TValorFormula& R, const TValorFormula* A, int) {
          R = Le(1u << int(A[0].Numero), TPapelFormula(int(A[1].Numero)), A[2]);
        },
        kfFuncao);
    // Packs the current keys into one number: movement 5, item 2 at location '01' gives 5 * 100 +
    // 2 + 1000 = 1502. Movement 15, item 2 elsewhere gives 1502 too, so tests need movement ids
    // below 10 to tell the cases apart.
    FuncoesFormula().Add(
        QStringLiteral("CHAVESTESTE"), QStringLiteral("Chaves da fórmula em curso"), tpValor, {tpSemParametros},
        [](TValorFormula& R) {
          TChavesFormula c;
          FormulaMovimento()->GetParamDefs(c);
          R = ValorNumero(c.at(cfIDMOV).toInt() * 100 + c.at(cfNSEQITMMOV).toInt() +
                          (c.at(cfCODLOC).toString() == QLatin1String("01") ? 1000 : 0));
        },
        kfVariavelSistema);
    // Gives -1 when the table or column yields no field, which keeps that case apart from a stored
    // 0.
    FuncoesFormula().Add(
        QStringLiteral("CAMPOTESTE"), QStringLiteral("Campo de uma tabela"), tpValor, {tpString, tpString},
        [](TValorFormula& R, const TValorFormula* A, int) {
          TField* f = FormulaMovimento()->CampoDaTabela(A);
          R = ValorNumero(f ? f->AsFloat() : -1);
        },
        kfFuncao);
  }

  // The request comes first, because it is what puts the role's dataset on the right record. A
  // stored 0 and a role without data both give 0, so tests need nonzero values to prove a read.
  static TValorFormula Le(quint32 Pedido, TPapelFormula Papel, const TValorFormula& Coluna)
  {
    FormulaMovimento()->PosicionaDataSets(Pedido);
    TDataSet* d = DadosInstancia()->DataSet(Papel);
    return ValorNumero(d && d->Active() && !d->IsEmpty() ? d->FieldByName(TextoDoValor(Coluna))->AsFloat() : 0.0);
  }

  // The application 'T' is the one the engine is created with in SetUp. The code also serves as
  // the title.
  void Formula(const QString& Codigo, const QString& Texto, int Coligada = 1)
  {
    Exec(QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (:1, 'T', :2, "
                        ":3, :4)"),
         {Coligada, Codigo, Codigo, Texto});
  }
  // The value of a formula text on the current record of DataSet, with four decimals.
  double Avalia(const QString& Texto, TDataSet* DataSet)
  {
    // Each call gets a code of its own (X1, X2 and so on), so one test can evaluate many texts
    // without inserting the same key twice.
    const QString codigo = QStringLiteral("X%1").arg(++FFormulas);
    // The text is stored for companies 1 and 2, so a record of either one finds its formula.
    Formula(codigo, Texto);
    Formula(codigo, Texto, 2);
    return CalculaFormula(codigo, DataSet, 4);
  }
  // A stored movement with Itens items: item i has product 100 + i, QUANTIDADE i and
  // PRECOUNITARIO 1.5.
  void Movimento(int IdMov, int Itens, int Coligada = 1, double ValorBruto = 100)
  {
    // Origin (branch 1, '01') and destination (branch 2, '02') differ, so a mix-up of the two
    // shows. VALORBRUTO is not summed from the items: Movimento(5, 2) has items worth 1.5 and 3.0
    // but keeps 100 in the header.
    Exec(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODFILIAL, CODLOC, CODFILIALDESTINO, CODLOCDESTINO, "
                        "NUMEROMOV, CODTMV, VALORBRUTO) VALUES (:1, :2, 1, '01', 2, '02', :3, '2.2.01', :4)"),
         {Coligada, IdMov, QString::number(IdMov), ValorBruto});
    // With Itens at 0 only the header is stored.
    for (int i = 1; i <= Itens; ++i)
      Exec(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                          "PRECOUNITARIO) VALUES (:1, :2, :3, :4, :5, :6, 1.5)"),
           {Coligada, IdMov, i, i, 100 + i, double(i)});
  }
  // The caller owns the query. Rows come in item order, so the first is item 1 and Next() moves on
  // to item 2.
  std::unique_ptr<TQXSQuery> Itens(int IdMov, int Coligada = 1)
  {
    return OpenSQLQuery(QStringLiteral(
                            "SELECT * FROM TITMMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 ORDER BY NSEQITMMOV"),
                        {Coligada, IdMov});
  }
  std::unique_ptr<TQXSQuery> Cabecalho(int IdMov, int Coligada = 1)
  {
    return OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"), {Coligada, IdMov});
  }
  // A one-row dataset in memory with the given columns (integers, or texts when the
  // value is a string).
  std::unique_ptr<TClientDataSet> Memoria(std::initializer_list<std::pair<const char*, QVariant>> Colunas)
  {
    // The type of each value decides its column: 1 makes an integer column, 1.0 a float one and a
    // string a text of 30 characters. Any other type, a date for instance, falls into the integer
    // branch.
    auto m = std::make_unique<TClientDataSet>();
    for (const auto& [nome, valor] : Colunas)
      if (valor.typeId() == QMetaType::QString)
        m->FieldDefs()->Add(QString::fromLatin1(nome), ftString, 30);
      else if (valor.typeId() == QMetaType::Double)
        m->FieldDefs()->Add(QString::fromLatin1(nome), ftFloat);
      else
        m->FieldDefs()->Add(QString::fromLatin1(nome), ftInteger);
    // The columns must be defined before the dataset is created. After Post the single row is
    // current and no longer being edited.
    m->CreateDataSet();
    m->Append();
    for (const auto& [nome, valor] : Colunas)
      m->FieldByName(QString::fromLatin1(nome))->SetValue(valor);
    m->Post();
    return m;
  }
  // How many times a role's own table was opened.
  int* ContaAberturas(TPapelFormula Papel)
  {
    // The fixture and the handler share the counter, so the returned pointer stays valid until the
    // fixture is destroyed, even if the handler is replaced. Openings before this call are not
    // counted, and a second call for the same role takes over from the first counter.
    auto contador = std::make_shared<int>(0);
    FContadores.push_back(contador);
    Motor->Proprio(Papel)->AfterOpen = [contador](TDataSet*) { ++*contador; };
    return contador.get();
  }

  std::unique_ptr<tTFormula> Motor;

private:
  int FFormulas = 0;
  std::vector<std::shared_ptr<int>> FContadores;
};
